#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace velloq {

// The program-wide variables that screens hand to each other. One instance lives for the whole run, created
// empty; login and the main menu overwrite their parts. Members keep the names the screens know them by.
// Arrays that the screens index from 1 carry an unused entry 0.
struct SharedState {
    // Role and identity (login).
    bool user_role = false;          // true: controller, false: examinee
    QString controller_password;     // the controller password's stored hash, as read at login
    QString student_code;
    QString student_title;
    QString student_name;
    QString student_number;
    QString student_class;
    QStringList level_names = QStringList(6);  // the first six class levels, ascending; entry k-1 is level k
    int level_index = 0;             // 0 … 5

    // Current subject (main menu).
    int subject_no = 0;              // 1 … 219
    QString subject_code;
    QString exam_subject_code;
    QString choice_count;            // "4" or "5"

    // The exam.
    QStringList exam_items;          // item numbers in exam order, from 0
    int exam_item_count = 0;
    QString exam_hours;
    QString exam_minutes;
    int shuffle_choices = 0;         // 0 keep, 1 shuffle
    QString set_hours;
    QString set_minutes;

    // Item-analysis files.
    QString key_file_path;
    QString response_file_path;
    QString statistics_file_path;
    bool analysis_files_enabled = false;

    // Item selection.
    QStringList choice_labels;
    int objective_count = 0;
    QVector<int> objective_numbers;
    QStringList objective_first_items;
    QStringList objective_last_items;
    QString selection_item_number;  // the item the selection screen shows ("007"), for the viewers it opens

    // Exam delivery and scoring.
    QVector<QVector<int>> shown_choices;   // per position (from 0): the item field shown in box 1 … 5 (-1 none)
    QStringList answer_key;                // per position (from 0)
    QStringList given_answers;             // per position (from 1)
    QStringList item_verdicts;             // per position (from 1)
    QStringList answered_item_numbers;     // per position (from 1)
    QVector<QStringList> choice_statistics;  // per position (from 0): pbi1, p1, pbi2, p2, … pbi5, p5 as texts
    int correct_count = 0;
    int attempt_no = 0;
    QVector<QStringList> accepted_answers;  // per position (from 0): fields 0–3 of a fill-in item, as stored

    // Data exchange.
    QString analysis_table;
    bool stats_import_for_add = false;

    // Pictures and passages of the item being added or edited.
    QStringList picture_paths = QStringList(6);       // entries 1 … 5
    QStringList edit_picture_paths = QStringList(6);  // entries 1 … 5
    QVector<bool> picture_slot_flags = QVector<bool>(6, false);
    QString passage_path;
    QByteArray passage_rtf;  // a passage typed in the passage window, written to passage_path with the new item
    bool passage_for_add = false;
    QString current_passage_path;
    QString edited_passage_path;
    bool passage_edit_open = false;
};

}  // namespace velloq
