/*
 * Drives GET requests over one libcurl multi handle, in steps taken when Poll is called. Get opens
 * a Transfer and its first hop, Poll pumps libcurl through Advance, and EndHop turns a finished
 * hop into either another hop or a stored outcome. The outcome stays in the Transfer until it is
 * due, and only then does Deliver pass it to the WebRequest the caller holds. A Transfer's easy
 * handle must be released before the Transfer is erased or the multi handle is cleaned up.
 */
#include "engine/platform/WebRequests.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>

#include "engine/core/Arrivals.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/UrlPolicy.hpp"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Time-outs are kept within a day so the deadline arithmetic cannot overflow.
Clock::duration TimeoutOf(const WebRequestOptions& options) {
  constexpr double MAX_SECONDS = 86400.0;
  // Infinity and NaN become a full day, since clamp would let NaN through. Zero and negative
  // values rise to 1 ms, so -5 gives 0.001.
  double seconds = std::isfinite(options.timeoutSeconds) ? options.timeoutSeconds : MAX_SECONDS;
  seconds = std::clamp(seconds, 0.001, MAX_SECONDS);
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

// Held through unique_ptr because libcurl keeps the addresses of the Transfer and its errorText
// between calls; they must not move when transfers_ grows or erases.
struct WebRequests::Transfer {
  std::shared_ptr<WebRequest> request;
  CURL* easy = nullptr;    // null once the transfer has ended
  UrlPolicy::Verdict hop;  // the URL being fetched now
  int redirects = 0;
  Clock::time_point deadline;
  std::string body;
  bool overCap = false;
  char errorText[CURL_ERROR_SIZE] = {};
  Due due;
  std::optional<Outcome> outcome;  // set when the last hop has ended

  // Appends received body bytes; stops the transfer as soon as the cap would be exceeded.
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    // A body of exactly the cap passes: with a cap of 1000 and 900 stored, 100 more bytes fit and
    // 101 do not. Returning fewer bytes than were offered makes libcurl abort the transfer.
    if (transfer->body.size() + bytes > transfer->request->Options().maxBodyBytes) {
      transfer->overCap = true;
      return 0;
    }
    transfer->body.append(data, bytes);
    return bytes;
  }
};

WebRequests::WebRequests() {
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
}

WebRequests::~WebRequests() {
  // Easy handles leave the multi handle before it is cleaned up. A transfer whose outcome still
  // waits for its due time ends as cancelled too.
  for (auto& transfer : transfers_) {
    Release(*transfer);
    transfer->request->Finish(WebResult::CONNECTION_ERROR, 0, "cancelled", {});
  }
  for (auto& failed : failed_) failed.request->Finish(WebResult::CONNECTION_ERROR, 0, failed.error, {});
  curl_multi_cleanup(multi_);
}

std::shared_ptr<WebRequest> WebRequests::Get(std::string url, WebRequestOptions options) {
  std::shared_ptr<WebRequest> request(new WebRequest(url, options));
  std::optional<UrlPolicy::Verdict> verdict = Admit(url, request);
  if (!verdict) return request;
  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->hop = std::move(*verdict);
  transfer->deadline = Clock::now() + TimeoutOf(options);
  transfer->due = DueOf(std::chrono::duration<double>(TimeoutOf(options)).count());
  transfer->easy = curl_easy_init();
  if (transfer->easy == nullptr || !StartHop(*transfer)) {
    if (transfer->easy != nullptr) curl_easy_cleanup(transfer->easy);
    failed_.push_back({request, "could not start the transfer"});
    return request;
  }
  transfers_.push_back(std::move(transfer));
  return request;
}

bool WebRequests::StartHop(Transfer& transfer) {
  CURL* easy = transfer.easy;
  // The handle and buffers are reused across hops; without this the body of a redirect page would
  // precede the final one.
  transfer.body.clear();
  transfer.errorText[0] = '\0';
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(transfer.deadline - Clock::now());
  // The hops share one deadline: after 3 s of a 10 s limit the next hop gets 7000 ms. The floor of
  // 1 matters because libcurl takes 0 as no time-out.
  long leftMs = std::max<long>(1, static_cast<long>(left.count()));
  const char* protocol = transfer.hop.loopbackHttp ? "http" : "https";
  curl_easy_setopt(easy, CURLOPT_URL, transfer.hop.url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocol);
  // Redirects are followed here, one hop at a time, so each target passes UrlPolicy first.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, leftMs);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, leftMs);
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(transfer.request->Options().maxBodyBytes));
  // Loopback bypasses every proxy; the null undoes the "*" when a loopback hop redirects to https
  // on the same handle.
  curl_easy_setopt(easy, CURLOPT_NOPROXY, transfer.hop.loopbackHttp ? "*" : nullptr);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Scrapbeat");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
  return curl_multi_add_handle(multi_, easy) == CURLM_OK;
}

void WebRequests::Finish(Transfer& transfer, WebResult result, long responseCode, std::string error) {
  transfer.outcome = Outcome{result, responseCode, std::move(error)};
}

void WebRequests::Release(Transfer& transfer) {
  if (!transfer.easy) return;
  curl_multi_remove_handle(multi_, transfer.easy);
  curl_easy_cleanup(transfer.easy);
  transfer.easy = nullptr;
}

void WebRequests::Deliver(Transfer& transfer) {
  Outcome& outcome = *transfer.outcome;
  if (outcome.result != WebResult::SUCCESS) LogFailure(transfer.request->Url(), outcome.error);
  transfer.request->Finish(outcome.result, outcome.responseCode, std::move(outcome.error),
                           std::move(transfer.body));
}

bool WebRequests::EndHop(Transfer& transfer, int curlCode) {
  auto code = static_cast<CURLcode>(curlCode);
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  std::size_t cap = transfer.request->Options().maxBodyBytes;
  // Comes first because an abort by OnBody arrives as a plain write error, which the general
  // branch below would report instead.
  if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    Finish(transfer, WebResult::CONNECTION_ERROR, status,
           "the response body exceeds the size cap of " + std::to_string(cap) + " bytes");
    return true;
  }
  if (code == CURLE_OPERATION_TIMEDOUT) {
    Finish(transfer, WebResult::CONNECTION_ERROR, status,
           TimedOut(transfer.request->Options().timeoutSeconds));
    return true;
  }
  if (code != CURLE_OK) {
    Finish(transfer, WebResult::CONNECTION_ERROR, status,
           transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(code));
    return true;
  }
  // libcurl resolves the target to an absolute URL and owns the string. A 3xx status without a
  // target, such as 304, falls through to success.
  char* location = nullptr;
  curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location);
  if (status >= 300 && status < 400 && location != nullptr) {
    UrlPolicy::Verdict next = UrlPolicy::CheckRedirect(transfer.hop, location);
    // The redirects field counts hops already followed, so with MAX_REDIRECTS at 5 the fifth
    // redirect is followed and the sixth refused.
    std::string error;
    if (!next.allowed)
      error = "redirect to " + next.url + " refused: " + next.reason;
    else if (transfer.redirects == MAX_REDIRECTS)
      error = "more than " + std::to_string(MAX_REDIRECTS) + " redirects";
    else if (Clock::now() >= transfer.deadline)
      error = TimedOut(transfer.request->Options().timeoutSeconds);
    if (!error.empty()) {
      transfer.body.clear();
      Finish(transfer, WebResult::CONNECTION_ERROR, status, std::move(error));
      return true;
    }
    ++transfer.redirects;
    transfer.hop = std::move(next);
    // A handle must leave the multi handle before it can be added again for the next hop.
    curl_multi_remove_handle(multi_, transfer.easy);
    if (StartHop(transfer)) return false;
    Finish(transfer, WebResult::CONNECTION_ERROR, status, "could not start the redirected transfer");
    return true;
  }
  if (status >= 400) {
    Finish(transfer, WebResult::PROTOCOL_ERROR, status, "HTTP status " + std::to_string(status));
    return true;
  }
  Finish(transfer, WebResult::SUCCESS, status, {});
  return true;
}

void WebRequests::Advance() {
  int running = 0;
  if (CURLMcode code = curl_multi_perform(multi_, &running); code != CURLM_OK)
    Log::Error(std::string("WebRequest: transfers stalled: ") + curl_multi_strerror(code));
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    auto found = std::find_if(transfers_.begin(), transfers_.end(),
                              [&](const auto& transfer) { return transfer->easy == message->easy_handle; });
    if (found == transfers_.end()) continue;
    // The result is passed by value, as the message does not outlive the handle's removal inside
    // EndHop. A hop that follows a redirect keeps its handle.
    if (EndHop(**found, message->data.result)) Release(**found);
  }
}

void WebRequests::Poll() {
  // Runs before the early return, since refused requests can wait while no transfer exists.
  EndRefused();
  if (transfers_.empty()) return;
  Advance();
  for (auto& transfer : transfers_) {
    if (!Arrivals::Simulated() || Arrivals::Now() < transfer->due.at) continue;
    // Replaces even an outcome that has already come, so the simulated result does not depend on
    // network speed.
    if (transfer->due.timesOut) {
      Release(*transfer);
      transfer->body.clear();
      Finish(*transfer, WebResult::CONNECTION_ERROR, 0,
             TimedOut(transfer->request->Options().timeoutSeconds));
      continue;
    }
    // Due on the simulated clock: this frame waits for the real outcome, which the transfer's own
    // time-out bounds.
    while (!transfer->outcome && transfer->easy) {
      // Sleeps until there is activity or 100 ms pass. Advance serves all transfers, so others may
      // get outcomes here that wait for their own due time.
      curl_multi_poll(multi_, nullptr, 0, 100, nullptr);
      Advance();
    }
  }
  // By the time an outcome is seen here its easy handle has been released, so the Transfer can be
  // erased.
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    Transfer& transfer = **it;
    if (!transfer.outcome || !IsDue(transfer.due)) {
      ++it;
      continue;
    }
    Deliver(transfer);
    it = transfers_.erase(it);
  }
}

}  // namespace engine
