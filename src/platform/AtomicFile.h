#pragma once
// Replacing a file's whole content so that a crash or a failed write leaves
// either the old file or the new one, never a torn one: the bytes go to a
// temporary file beside the target, are synced, and the temporary file is
// renamed over the target. Every step is checked.
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace platform {

// Writes up to size bytes to the descriptor and returns how many it wrote, or -1
// with errno set; ::write by default. Tests pass one that fails part-way.
using WriteFunction = std::function<qint64(int fd, const char* data, qint64 size)>;

// False, with the reason in *error, when any step failed; the target is then as
// it was and no temporary file is left behind. A symbolic link is followed: the
// file it names is replaced, the link stays.
bool writeFileAtomically(const QString& path, QByteArrayView data, QString* error = nullptr,
                         const WriteFunction& write = {});

} // namespace platform
