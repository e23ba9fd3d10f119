#pragma once

#include <QString>

// The form names by which the screen host knows every screen of the program. A screen's objectName is its form
// name, and screens open each other by these names only.
namespace velloq::screens {

inline const QString itemSelection = QStringLiteral("Form1");
inline const QString questionPaper = QStringLiteral("Form2");
// The pages of the multiple-choice answer sheet: page 1 … 8 is "Form3" … "Form10".
inline constexpr int kAnswerSheetPages = 8;
inline QString answerSheetPage(int page) { return QStringLiteral("Form%1").arg(page + 2); }
inline const QString results = QStringLiteral("Form11");
inline const QString mainMenu = QStringLiteral("Form12");
inline const QString addItem = QStringLiteral("Form13");
inline const QString editItem = QStringLiteral("Form14");
inline const QString login = QStringLiteral("Form15");
inline const QString resultsBrowser = QStringLiteral("Form16");
inline const QString addPicture = QStringLiteral("Form17");
inline const QString changePicture = QStringLiteral("Form18");
inline const QString pictureViewer = QStringLiteral("Form19");
inline const QString documentEditor = QStringLiteral("Form20");
inline const QString addPassage = QStringLiteral("Form21");
inline const QString passageViewer = QStringLiteral("Form22");
inline const QString editPassage = QStringLiteral("Form23");
inline const QString changePassword = QStringLiteral("Form24");
inline const QString about = QStringLiteral("Form25");
inline const QString criteria = QStringLiteral("Form26");
inline const QString examSettings = QStringLiteral("Form27");
inline const QString objectiveList = QStringLiteral("Form28");
inline const QString statisticsTransfer = QStringLiteral("Form29");
inline const QString subjectGrid = QStringLiteral("Form30");
inline const QString analysisTables = QStringLiteral("Form31");
inline const QString subjectCheck = QStringLiteral("Form32");
inline const QString rosterGrid = QStringLiteral("Form33");
inline const QString levelGrid = QStringLiteral("Form34");
inline const QString rosterImport = QStringLiteral("Form35");
inline const QString fillInSheet = QStringLiteral("Form36");
inline const QString analysisFileSettings = QStringLiteral("Form37");
inline const QString accessSwitch = QStringLiteral("Form38");
inline const QString unlockPrompt = QStringLiteral("Form39");
inline const QString deleteSubject = QStringLiteral("Form40");
inline const QString categoryGrid = QStringLiteral("Form41");
inline const QString intro = QStringLiteral("Form42");
inline const QString printPreview = QStringLiteral("frmPreview");
// Screens of this program beyond the original set.
inline const QString blueprint = QStringLiteral("frmBlueprint");  // exam blueprint: objectives by categories
inline const QString itemAnalysis = QStringLiteral("frmItemAnalysis");  // item analysis of stored attempts

}  // namespace velloq::screens
