// The file a report is written to as the run goes: each piece is handed to
// the system whole as soon as it is written, so that a run ended in any way
// leaves every piece written before, and none in part.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

namespace console {

// Returns the error of a report refused for being the file of the
// standard descriptor `fd` (0, 1 or 2): what is read, or what the dialogue
// writes, would mix with it.
std::error_code same_as_standard_stream(int fd);

class ReportFile {
public:
    // Opens `path` for writing, created or truncated; throws
    // std::system_error naming the path (platform::open_for_writing).
    explicit ReportFile(const std::string& path);
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // Writes `text` and hands it to the system; returns the error of a
    // write that failed. After one failure nothing more is written.
    std::error_code write(std::string_view text);

    // Returns the path, as given.
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::FILE* file_;
    bool failed_ = false;
};

}  // namespace console
