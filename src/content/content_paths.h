#pragma once

#include <QString>

namespace velloq {

// What a content file holds.
enum class ContentKind {
    Stem,     // "n" S T ".rtf", enciphered
    Choice,   // "m" S T k ".rtf" for choice k = 1 ... 5, enciphered
    Passage,  // "mass" S T ".rtf", plain RTF
};

// The file name of a content file, from the subject number S (written in decimal without blanks) and the item
// number text T as it stands (normally the three-digit item number, "007"). `choice` (1 ... 5) is used for
// ContentKind::Choice only. Every content path of the program is built from this one function.
QString contentFileName(ContentKind kind, int subject, const QString& item, int choice = 0);

// Paths of the content files inside the configured content folder, and the resolution of stored paths.
class ContentPaths {
  public:
    explicit ContentPaths(QString contentFolder);

    const QString& folder() const { return m_folder; }

    QString stem(int subject, const QString& item) const;
    QString choice(int subject, const QString& item, int k) const;  // k = 1 ... 5
    QString passage(int subject, const QString& item) const;
    QString path(ContentKind kind, int subject, const QString& item, int choice = 0) const;

    // The file a stored path names here. A content file (a name the program gives: stem, choice or passage, see
    // isContentFileName) is always the file of that name inside the configured content folder, whatever folder the
    // stored path names: a bank copied with its content folder works on its own copy, never on the original's.
    // Any other file (a picture or passage taken from outside) is used where the path names it when that folder
    // exists here; a path whose folder does not exist here (a bank copied from another machine, or a Windows path
    // such as "C:\Program Files\...\emathpic\story.rtf") and a bare file name are taken by their file name
    // inside the content folder. An empty path stays empty.
    QString resolve(const QString& storedPath) const;

  private:
    QString m_folder;
};

// Whether a file name is one the program gives to content files: "n", "m" or "mass", digits, ".rtf"
// (letters in any case).
bool isContentFileName(const QString& fileName);

// The last component of a path written with '/' or '\' separators.
QString storedFileName(const QString& storedPath);

}  // namespace velloq
