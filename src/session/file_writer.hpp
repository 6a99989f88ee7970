// The one way the program writes a file (a sizing file, a PDF, a CSV …):
// whole or not at all, and never over something that is not an ordinary
// file of the person's own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gh::session {

// Writes `bytes` to `path`: a temporary file in the same folder, flushed to
// the disk, then renamed over `path`, so that the file is either wholly new
// or left as it was. Refused, with nothing changed:
//  - a target that exists and is no regular file (a folder, a device such
//    as /dev/null, a named pipe, a socket);
//  - a read-only target (no write permission for the caller, or no write
//    bit at all, also for the superuser);
//  - an existing file whose owner or group cannot be kept.
// An existing file keeps its owner, group and permissions; a new one gets
// those of the caller's umask. A symbolic link is written through: the file
// it points to is replaced (created, for a dangling link) and the link stays.
// Names up to the system's limit work (the temporary name is shortened to
// fit). On failure, one Turkish sentence without a final full stop.
std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view bytes);

// A Turkish reason for a failed file operation (errno), e.g. "diskte yer yok".
std::string FileErrorText(int error);

// True when `a` and `b` name the same file: the same file on the disk
// (symbolic links followed), or, where it does not exist yet, the same
// place it would be created in.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace gh::session
