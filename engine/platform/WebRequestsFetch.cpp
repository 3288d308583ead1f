// The browser build's web requests: the page's fetch() with the same policy as the native build.
// Browsers follow redirects themselves and hide the hops, so the final address of a redirected
// response is checked as a redirect from the first one, and refused the same way; credentials
// (cookies) are never sent. The body is read chunk by chunk and the transfer is aborted as soon as
// it passes the size cap; a time-out aborts the whole request. A host under a name reserved never
// to resolve is not asked for at all: the browser would print its own console error for the
// failed lookup, where the game only logs a warning.
#include <emscripten.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "engine/core/Arrivals.hpp"
#include "engine/platform/UrlPolicy.hpp"
#include "engine/platform/WebRequests.hpp"

namespace engine {
namespace {

// Shared by all WebRequests objects, because their entries live in one JavaScript table and must
// not collide.
int nextFetchId = 1;

// Starts one fetch; its outcome is kept in Module.scrapbeatFetches[id] until taken.
// clang-format off
EM_JS(void, FetchStart, (int id, const char* url, double timeoutMs, double maxBytes), {
  var fetches = Module.scrapbeatFetches || (Module.scrapbeatFetches = {});
  var entry = {done : false, status : 0, url : "", redirected : false, error : "", body : null};
  fetches[id] = entry;
  var abort = new AbortController();
  entry.abort = abort;
  var finish = function(error) {
    // The first outcome wins. Aborting makes the pending fetch or read reject, and that rejection
    // ends up here again through the catch handler; without this test it would replace "timeout"
    // or "cap".
    if (entry.done) return;
    entry.done = true;
    entry.error = error;
    clearTimeout(entry.timer);
    if (error) abort.abort();
  };
  entry.timer = setTimeout(
      function() { finish("timeout"); }, timeoutMs);
  fetch(UTF8ToString(url),
        {credentials : "omit", redirect : "follow", cache : "no-store", signal : abort.signal})
      .then(function(response) {
        // Stored as soon as the headers arrive, so a time-out or cap hit during the body still
        // reports the status; a failure before that reports 0.
        entry.status = response.status;
        entry.url = response.url;
        entry.redirected = response.redirected;
        var reader = response.body.getReader();
        var chunks = [], total = 0;
        var pump = function() {
          return reader.read().then(function(part) {
            // A time-out or a cancel may have ended the entry while this read was pending, and its
            // chunk is then dropped.
            if (entry.done) return;
            if (part.done) {
              // The full size is known only now, so the chunks are joined in one go.
              var body = new Uint8Array(total), at = 0;
              chunks.forEach(function(chunk) {
                body.set(chunk, at);
                at += chunk.length;
              });
              entry.body = body;
              finish("");
              return;
            }
            total += part.value.length;
            // With maxBytes 10 and 8 bytes read, a chunk of 2 passes and a chunk of 3 ends the
            // fetch. The body then stays null, which FetchBodySize reports as 0.
            if (total > maxBytes) {
              finish("cap");
              return;
            }
            chunks.push(part.value);
            return pump();
          });
        };
        return pump();
      })
      .catch(function(error) { finish(String(error && error.message || error)); });
});
// clang-format on

// The same fetch run to its end before returning, for answers on the simulated clock (the headless
// build under node, whose frame loop never yields to the event loop): a child node process does the
// fetch and hands its outcome back.
// clang-format off
EM_JS(void, FetchNow, (int id, const char* url, double timeoutMs, double maxBytes), {
  var fetches = Module.scrapbeatFetches || (Module.scrapbeatFetches = {});
  var entry = {done : true, status : 0, url : "", redirected : false, error : "", body : null};
  fetches[id] = entry;
  if (typeof process === "undefined" || !process.versions || !process.versions.node) {
    entry.error = "no synchronous transfers here";
    return;
  }
  var child = [
    "const [url, timeoutMs, maxBytes] = process.argv.slice(1).map((v, i) => i ? Number(v) : v);",
    "let done = false; const abort = new AbortController();",
    "const out = (o) => { if (done) return; done = true; abort.abort();",
    "  process.stdout.write(JSON.stringify(o), () => process.exit(0)); };",
    "setTimeout(() => out({error: 'timeout'}), timeoutMs);",
    "fetch(url, {credentials: 'omit', redirect: 'follow', cache: 'no-store', signal: abort.signal})",
    "  .then(async (r) => { const chunks = []; let total = 0;",
    "    for await (const part of r.body) { total += part.length;",
    "      if (total > maxBytes) return out({status: r.status, error: 'cap'}); chunks.push(part); }",
    "    out({status: r.status, url: r.url, redirected: r.redirected,",
    "         body: Buffer.concat(chunks).toString('base64')}); })",
    "  .catch((e) => out({error: String(e && e.cause && e.cause.code || e && e.message || e)}));"
  ].join("\n");
  var run = require("child_process").spawnSync(process.execPath, ["-e", child, UTF8ToString(url), String(timeoutMs), String(maxBytes)],
                                               {encoding : "utf8", timeout : timeoutMs + 10000, maxBuffer : 4 * maxBytes + 65536});
  var outcome = {};
  try {
    outcome = JSON.parse(run.stdout);
  } catch (e) {
    outcome = {error : "the transfer did not finish"};
  }
  entry.status = outcome.status || 0;
  entry.url = outcome.url || "";
  entry.redirected = !!outcome.redirected;
  entry.error = outcome.error || "";
  entry.body = outcome.body !== undefined ? new Uint8Array(Buffer.from(outcome.body, "base64")) : null;
});
// clang-format on

// A transfer that cannot reach its server, ended with `error` without a request.
// clang-format off
EM_JS(void, FetchFail, (int id, const char* error), {
  var fetches = Module.scrapbeatFetches || (Module.scrapbeatFetches = {});
  fetches[id] = {done : true, status : 0, url : "", redirected : false, error : UTF8ToString(error), body : null};
});
// clang-format on

constexpr const char* RESERVED_NAME = "could not resolve the host: its name is reserved and never resolves";

// 0 while running; else 1 and the outcome"s parts are available to the calls below.
// clang-format off
EM_JS(int, FetchDone, (int id), {
  var entry = Module.scrapbeatFetches[id];
  return entry && entry.done ? 1 : 0;
});
// This and the readers below use the entry without a test, so they may be called only between
// FetchStart and FetchForget.
EM_JS(int, FetchStatus, (int id), { return Module.scrapbeatFetches[id].status; });
EM_JS(int, FetchRedirected, (int id), { return Module.scrapbeatFetches[id].redirected ? 1 : 0; });
// Returns a malloc'd, terminated UTF-8 copy that the caller has to free, which TakeText does. 0
// selects the error, any other value the final address.
EM_JS(char*, FetchText, (int id, int which), {
  var entry = Module.scrapbeatFetches[id];
  var text = which == 0 ? entry.error : entry.url;
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(int, FetchBodySize, (int id), {
  var body = Module.scrapbeatFetches[id].body;
  return body ? body.length : 0;
});
// The buffer must hold at least FetchBodySize bytes.
EM_JS(void, FetchBodyCopy, (int id, char* out), {
  var body = Module.scrapbeatFetches[id].body;
  if (body) HEAPU8.set(body, out);
});
EM_JS(void, FetchForget, (int id, int cancel), {
  var entry = Module.scrapbeatFetches[id];
  if (!entry) return;
  if (cancel && !entry.done) {
    // Set before the abort, so callbacks that still hold this entry return early instead of
    // recording an outcome.
    entry.done = true;
    clearTimeout(entry.timer);
    entry.abort.abort();
  }
  delete Module.scrapbeatFetches[id];
});
// clang-format on

std::string TakeText(int id, int which) {
  char* text = FetchText(id, which);
  std::string result(text);
  free(text);
  return result;
}

}  // namespace

struct WebRequests::Transfer {
  std::shared_ptr<WebRequest> request;
  UrlPolicy::Verdict first;
  int id = 0;
  double timeoutSeconds = 0.0;
  Due due;
  bool started = false;  // on the simulated clock the fetch runs only when it is due
  bool reservedName = false;
};

// There is no handle to pump: the browser advances fetches between polls, and Poll only collects
// results.
WebRequests::WebRequests() : multi_(nullptr) {}

WebRequests::~WebRequests() {
  for (auto& transfer : transfers_) {
    // Stops the fetch and its timer, which would otherwise run on after this object is gone.
    FetchForget(transfer->id, 1);
    transfer->request->Finish(WebResult::CONNECTION_ERROR, 0, "cancelled", {});
  }
  for (auto& failed : failed_) failed.request->Finish(WebResult::CONNECTION_ERROR, 0, failed.error, {});
}

std::shared_ptr<WebRequest> WebRequests::Get(std::string url, WebRequestOptions options) {
  std::shared_ptr<WebRequest> request(new WebRequest(url, options));
  std::optional<UrlPolicy::Verdict> verdict = Admit(url, request);
  if (!verdict) return request;
  constexpr double MAX_SECONDS = 86400.0;
  double seconds = std::isfinite(options.timeoutSeconds) ? options.timeoutSeconds : MAX_SECONDS;
  seconds = std::clamp(seconds, 0.001, MAX_SECONDS);
  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->id = nextFetchId++;
  transfer->timeoutSeconds = seconds;
  transfer->due = DueOf(seconds);
  transfer->started = !Arrivals::Simulated();
  transfer->reservedName = verdict->reservedName;
  if (transfer->started && transfer->reservedName)
    FetchFail(transfer->id, RESERVED_NAME);
  else if (transfer->started)
    FetchStart(transfer->id, verdict->url.c_str(), seconds * 1000.0,
               static_cast<double>(options.maxBodyBytes));
  transfer->first = std::move(*verdict);
  transfers_.push_back(std::move(transfer));
  return request;
}

void WebRequests::Finish(Transfer& transfer, WebResult result, long responseCode, std::string error) {
  if (result != WebResult::SUCCESS) LogFailure(transfer.request->Url(), error);
  std::string body;
  if (transfer.started && (result == WebResult::SUCCESS || result == WebResult::PROTOCOL_ERROR)) {
    body.resize(static_cast<std::size_t>(FetchBodySize(transfer.id)));
    FetchBodyCopy(transfer.id, body.data());
  }
  transfer.request->Finish(result, responseCode, std::move(error), std::move(body));
}

void WebRequests::Poll() {
  EndRefused();
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    Transfer& transfer = **it;
    if (!transfer.started && IsDue(transfer.due)) {
      if (transfer.due.timesOut) {
        Finish(transfer, WebResult::CONNECTION_ERROR, 0,
               TimedOut(transfer.request->Options().timeoutSeconds));
        it = transfers_.erase(it);
        continue;
      }
      // Due on the simulated clock: this frame waits for the real outcome.
      if (transfer.reservedName)
        FetchFail(transfer.id, RESERVED_NAME);
      else
        FetchNow(transfer.id, transfer.first.url.c_str(), transfer.timeoutSeconds * 1000.0,
                 static_cast<double>(transfer.request->Options().maxBodyBytes));
      transfer.started = true;
    }
    if (!transfer.started || !FetchDone(transfer.id)) {
      ++it;
      continue;
    }
    const WebRequestOptions& options = transfer.request->Options();
    std::string error = TakeText(transfer.id, 0);
    long status = FetchStatus(transfer.id);
    if (error == "cap") {
      Finish(transfer, WebResult::CONNECTION_ERROR, status,
             "the response body exceeds the size cap of " + std::to_string(options.maxBodyBytes) + " bytes");
    } else if (error == "timeout") {
      Finish(transfer, WebResult::CONNECTION_ERROR, status, TimedOut(options.timeoutSeconds));
    } else if (!error.empty()) {
      Finish(transfer, WebResult::CONNECTION_ERROR, status, error);
    } else if (UrlPolicy::Verdict last = UrlPolicy::CheckRedirect(transfer.first, TakeText(transfer.id, 1));
               FetchRedirected(transfer.id) && !last.allowed) {
      Finish(transfer, WebResult::CONNECTION_ERROR, status,
             "redirect to " + last.url + " refused: " + last.reason);
    } else if (status >= 400) {
      Finish(transfer, WebResult::PROTOCOL_ERROR, status, "HTTP status " + std::to_string(status));
    } else {
      Finish(transfer, WebResult::SUCCESS, status, {});
    }
    FetchForget(transfer.id, 0);
    it = transfers_.erase(it);
  }
}

}  // namespace engine
