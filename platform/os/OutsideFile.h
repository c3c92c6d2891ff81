#pragma once
// Files that come from outside the program -- picked by the user, written by
// another program or a bank -- read only when they are regular files of a
// bounded size.  A pipe, a device or a folder is refused before any byte is
// read (reading a pipe could wait forever, a device never end), and so is a
// file larger than the limit its reader sets, far above any real one: memory
// never depends on what a file claims or holds.
//
// The checks are made on the file opened (not on its name), so the file that
// is read is the file that was checked.
#include <QByteArray>
#include <QString>
#include <optional>

// The largest picture (a logo, a photo, a layout's image) read from a file.
constexpr qint64 MaxPictureFileBytes = 16LL * 1024 * 1024;

// Why the file at `path` would not be read: empty when it is a regular file
// (after links) of at most `maxBytes`; otherwise the message for the user,
// naming the file.  A file that does not exist or cannot be opened gives its
// own message too.
QString outsideFileRefusal(const QString &path, qint64 maxBytes);

// The whole file, or std::nullopt with the message in *error when it is
// refused (as above) or cannot be read.
std::optional<QByteArray> readOutsideFile(const QString &path, qint64 maxBytes, QString *error = nullptr);
