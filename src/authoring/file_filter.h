#pragma once

#include <QString>

namespace velloq {

// Open-file filters are written the way the screens show them: pairs of description and patterns separated by
// '|', patterns separated by ';' ("Metafiles(*.WMF)|*.wmf|Allfile(*.*)|*.*"). This gives the same filter in the
// form of the file dialogs ("Metafiles (*.wmf);;Allfile (*)"): each description keeps its words, followed by the
// patterns that really apply; "*.*" stands for every file.
QString dialogFileFilter(const QString& filter);

}  // namespace velloq
