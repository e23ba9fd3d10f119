#pragma once

#include <QIODevice>
#include <QStringList>

namespace velloq {

// Exit codes of the content tool.
enum ContentToolExit : int {
    kToolOk = 0,
    kToolFailed = 1,  // a file could not be read, deciphered or written
    kToolUsage = 2,   // the command line is wrong
};

// Runs the content tool on its arguments (without the program name):
//   decipher IN OUT    deciphers a content file into a plain RTF file
//   encipher IN OUT    enciphers a plain RTF file into a content file
//   text FILE          the plain text of an RTF file or of a content file, as UTF-8
//   canonical IN OUT   the canonical RTF of the document; a content file gives a content file
// Options: --key K (the key instead of the configured one), --data-dir DIR (the program folder whose settings are
// used). Output goes to `out`, messages to `err` (UTF-8). Needs a QGuiApplication for `text` and `canonical`.
int runContentTool(const QStringList& arguments, QIODevice& out, QIODevice& err);

}  // namespace velloq
