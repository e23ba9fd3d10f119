/*
 * Maps each form name to a factory that builds its screen, so the host can create any screen by
 * name when it is asked for. Most screens take only the context and go through the add template;
 * the picture and passage windows register one class twice with a different Kind, and the answer
 * sheet is registered once per page number. No screen is built here: each factory runs only when
 * the host calls it.
 */
#include "app/screen_registry.h"

#include "ui/screen_host.h"
#include "assembly/blueprint_screen.h"
#include "assembly/criteria_screen.h"
#include "assembly/exam_settings_screen.h"
#include "assembly/item_selection_screen.h"
#include "assembly/objective_list_window.h"
#include "authoring/add_item_screen.h"
#include "authoring/delete_subject_window.h"
#include "authoring/edit_item_screen.h"
#include "authoring/passage_window.h"
#include "authoring/picture_window.h"
#include "documents/document_editor_screen.h"
#include "documents/print_preview_screen.h"
#include "delivery/answer_sheet_page.h"
#include "delivery/fill_in_sheet.h"
#include "delivery/passage_viewer.h"
#include "delivery/picture_viewer.h"
#include "delivery/question_paper_screen.h"
#include "exchange/item_analysis_screen.h"
#include "exchange/statistics_transfer_screen.h"
#include "exchange/table_chooser_screen.h"
#include "login/about_box.h"
#include "login/access_switch_screen.h"
#include "login/change_password_screen.h"
#include "login/intro_screen.h"
#include "login/login_screen.h"
#include "login/main_menu_screen.h"
#include "login/unlock_prompt.h"
#include "refdata/category_grid_screen.h"
#include "refdata/level_grid_screen.h"
#include "refdata/roster_grid_screen.h"
#include "refdata/roster_import_screen.h"
#include "refdata/subject_check_screen.h"
#include "refdata/subject_grid_screen.h"
#include "results/analysis_file_settings_screen.h"
#include "results/results_browser_screen.h"
#include "results/results_screen.h"
#include "ui/screen_names.h"

namespace velloq {

namespace {
// Registers T under formName with a capture-free factory that builds a new T from the context the
// host passes in, so T must be constructible from AppContext& alone.
template <typename T>
void add(ScreenHost& host, const QString& formName) {
    host.registerScreen(formName, [](AppContext& c) -> Screen* { return new T(c); });
}
}  // namespace

void registerAllScreens(ScreenHost& host) {
    add<IntroScreen>(host, screens::intro);
    add<LoginScreen>(host, screens::login);
    add<AboutBox>(host, screens::about);
    add<MainMenuScreen>(host, screens::mainMenu);
    add<ChangePasswordScreen>(host, screens::changePassword);
    add<AccessSwitchScreen>(host, screens::accessSwitch);
    add<UnlockPrompt>(host, screens::unlockPrompt);
    add<SubjectGridScreen>(host, screens::subjectGrid);
    add<SubjectCheckScreen>(host, screens::subjectCheck);
    add<RosterGridScreen>(host, screens::rosterGrid);
    add<LevelGridScreen>(host, screens::levelGrid);
    add<RosterImportScreen>(host, screens::rosterImport);
    add<CategoryGridScreen>(host, screens::categoryGrid);
    // Add and Change share PictureWindow; the Kind fixed in each factory is the only thing that
    // tells the two forms apart.
    host.registerScreen(screens::addPicture,
                        [](AppContext& c) -> Screen* { return new PictureWindow(c, PictureWindow::Kind::Add); });
    host.registerScreen(screens::changePicture,
                        [](AppContext& c) -> Screen* { return new PictureWindow(c, PictureWindow::Kind::Change); });
    // As with pictures, PassageWindow serves both the add and the edit form through its Kind.
    host.registerScreen(screens::addPassage,
                        [](AppContext& c) -> Screen* { return new PassageWindow(c, PassageWindow::Kind::Add); });
    host.registerScreen(screens::editPassage,
                        [](AppContext& c) -> Screen* { return new PassageWindow(c, PassageWindow::Kind::Edit); });
    add<AddItemScreen>(host, screens::addItem);
    add<EditItemScreen>(host, screens::editItem);
    add<DeleteSubjectWindow>(host, screens::deleteSubject);
    add<ItemSelectionScreen>(host, screens::itemSelection);
    add<CriteriaScreen>(host, screens::criteria);
    add<ObjectiveListWindow>(host, screens::objectiveList);
    add<BlueprintScreen>(host, screens::blueprint);
    add<ExamSettingsScreen>(host, screens::examSettings);
    // One form name per page, from 1 through kAnswerSheetPages inclusive; with 3 pages the host
    // would know three names, each bound to its own page number.
    for (int page = 1; page <= screens::kAnswerSheetPages; ++page)
        host.registerScreen(screens::answerSheetPage(page),
                            [page](AppContext& c) -> Screen* { return new AnswerSheetPage(c, page); });
    add<FillInSheet>(host, screens::fillInSheet);
    add<QuestionPaperScreen>(host, screens::questionPaper);
    add<PictureViewer>(host, screens::pictureViewer);
    add<PassageViewer>(host, screens::passageViewer);
    add<ResultsScreen>(host, screens::results);
    add<ResultsBrowserScreen>(host, screens::resultsBrowser);
    add<AnalysisFileSettingsScreen>(host, screens::analysisFileSettings);
    add<DocumentEditorScreen>(host, screens::documentEditor);
    add<PrintPreviewScreen>(host, screens::printPreview);
    add<StatisticsTransferScreen>(host, screens::statisticsTransfer);
    // TableChooserScreen answers to the analysisTables name.
    add<TableChooserScreen>(host, screens::analysisTables);
    add<ItemAnalysisScreen>(host, screens::itemAnalysis);
}

}  // namespace velloq
