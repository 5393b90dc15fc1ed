#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// Turns a body sent with a Content-Encoding back into its bytes, piece by piece as it
// arrives, and stops at a size limit of the decoded bytes: a small compressed body that
// would inflate to far more is refused as soon as it passes the limit, never inflated whole.
class BodyInflater {
public:
    enum class Outcome {
        more,     // everything so far is decoded; more may follow
        tooLarge, // the decoded bytes passed the limit
        invalid,  // the bytes are no data of the encoding
    };

    // The decoder of a Content-Encoding header's value ("gzip", "x-gzip", "deflate"; none
    // and "identity" pass the bytes on as they are); none for any other encoding.
    static std::unique_ptr<BodyInflater> forEncoding(std::string_view contentEncoding, std::size_t limit);
    ~BodyInflater();
    BodyInflater(const BodyInflater&) = delete;
    BodyInflater& operator=(const BodyInflater&) = delete;

    // Decodes the next bytes of the body, appending to `body()`.
    Outcome add(std::string_view encoded);
    // Whether the bytes so far make a whole body (a compressed stream must have ended).
    bool isComplete() const;
    const std::string& body() const { return body_; }
    std::string takeBody() { return std::move(body_); }

private:
    struct Stream;
    BodyInflater(std::unique_ptr<Stream> stream, std::size_t limit);

    std::unique_ptr<Stream> stream_; // none: the bytes pass as they are
    std::size_t limit_;
    std::string body_;
    bool ended_ = false;
    bool failed_ = false;
};

} // namespace vantor
