#pragma once
// One HTTP GET request and, once done, its outcome. Requests are made and advanced by WebRequests;
// the outcome changes only inside WebRequests::Poll, so a frame task can poll IsDone() each frame.
#include <cstddef>
#include <span>
#include <string>

namespace engine {

enum class WebResult { IN_PROGRESS, SUCCESS, CONNECTION_ERROR, PROTOCOL_ERROR };

const char* WebResultName(WebResult result);

struct WebRequestOptions {
  double timeoutSeconds = 10.0;           // for the whole request, redirects included
  std::size_t maxBodyBytes = 256 * 1024;  // a longer body aborts the transfer while receiving
};

class WebRequest {
 public:
  const std::string& Url() const { return url_; }
  const WebRequestOptions& Options() const { return options_; }
  bool IsDone() const { return result_ != WebResult::IN_PROGRESS; }
  // SUCCESS for a response with a status below 400; PROTOCOL_ERROR for 400 and above;
  // CONNECTION_ERROR when no acceptable response arrived (refused URL, network, time-out, size cap).
  WebResult Result() const { return result_; }
  // The HTTP status of the last response, 0 when none arrived.
  long ResponseCode() const { return responseCode_; }
  // What went wrong, empty on success.
  const std::string& Error() const { return error_; }
  const std::string& Text() const { return body_; }
  std::span<const std::byte> Bytes() const { return std::as_bytes(std::span(body_)); }

 private:
  friend class WebRequests;
  WebRequest(std::string url, WebRequestOptions options);
  void Finish(WebResult result, long responseCode, std::string error, std::string body);

  std::string url_;
  WebRequestOptions options_;
  WebResult result_ = WebResult::IN_PROGRESS;
  long responseCode_ = 0;
  std::string error_;
  std::string body_;
};

}  // namespace engine
