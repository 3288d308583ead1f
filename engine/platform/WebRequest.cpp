/*
 * Stores the outcome of one request, which counts as in progress until Finish sets result, status,
 * error and body together.
 */
#include "engine/platform/WebRequest.hpp"

#include <utility>

namespace engine {

const char* WebResultName(WebResult result) {
  switch (result) {
    case WebResult::IN_PROGRESS:
      return "in progress";
    case WebResult::SUCCESS:
      return "success";
    case WebResult::CONNECTION_ERROR:
      return "connection error";
    case WebResult::PROTOCOL_ERROR:
      return "protocol error";
  }
  return "in progress";
}

WebRequest::WebRequest(std::string url, WebRequestOptions options)
    : url_(std::move(url)), options_(options) {}

// A second call would overwrite the first outcome, so the owner has to finish each request exactly
// once.
void WebRequest::Finish(WebResult result, long responseCode, std::string error, std::string body) {
  result_ = result;
  responseCode_ = responseCode;
  error_ = std::move(error);
  body_ = std::move(body);
}

}  // namespace engine
