// The one way the program writes a file (a sizing file, a PDF, a CSV …):
// whole or not at all, and never over something that is not an ordinary
// file of the person's own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "session/texts.hpp"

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
// it points to is replaced (created, for a dangling link) and the link stays;
// but a link the kernel's symlink protection would not follow is refused
// (LinkRefusedInSharedFolder). Names up to the system's limit work (the
// temporary name is shortened to fit its folder, and made relative to it).
// SIGTERM, SIGHUP or SIGINT during the write remove the temporary file
// before they end the program (when their action is the default one). On failure, one sentence in `language` without a final full stop.
std::optional<std::string> WriteWholeFile(const std::string& path, std::string_view bytes,
                                          Language language = Language::Turkish);

// True when the kernel's symlink protection would refuse to follow a link
// owned by `linkOwner` in a folder of `folderMode` owned by `folderOwner`
// for `writer`: a sticky, world-writable folder (such as /tmp), and a link
// owned neither by the writer nor by the folder's owner.
bool LinkRefusedInSharedFolder(unsigned folderMode, unsigned folderOwner, unsigned linkOwner, unsigned writer);

// The reason for a failed file operation (errno), e.g. "diskte yer yok" or
// "no space left on device". The English words come from a table of the
// program's own, not from the locale; an error outside it is "system error
// N" in English, the C library's text in Turkish.
std::string FileErrorText(int error, Language language = Language::Turkish);

// True when `a` and `b` name the same file: the same file on the disk
// (symbolic links followed), or, where it does not exist yet, the same
// place it would be created in.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace gh::session
