// The file a report is written to as the run goes: each piece is handed to
// the system whole as soon as it is written, so that a run ended in any way
// leaves every piece written before.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

namespace console {

class ReportFile {
public:
    // Opens `path` for writing, created or truncated; throws
    // std::system_error naming the path.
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
