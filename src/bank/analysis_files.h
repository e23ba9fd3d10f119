#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

#include "platform/result.h"

namespace velloq {

// The three files an outside item-analysis program reads after every exam: single-byte Thai text (code page 874),
// lines ending in CR LF, each exam's answer lines ending in CR CR LF.

// The exam as the files carry it, positions 1 … N.
struct AnalysisExam {
    QStringList answerKey;              // per position (from 0): the correct box, 0-based, as text; empty: none
    QStringList givenAnswers;           // per position (from 0): "1" … "5", or one blank when none
    QStringList itemNumbers;            // per position (from 0): the item number as a plain number ("7")
    QVector<QStringList> statistics;    // per position (from 0): pbi1, p1, pbi2, p2, … pbi5, p5
};

// The line appended to the answer-key file: the correct box of every position as a digit 1 … 5 ("0" where the
// exam shows no correct choice), run together, then CR CR LF.
QByteArray answerKeyLine(const AnalysisExam& exam);
// The line appended to the given-answers file: every given answer run together (a blank for none), then CR CR LF.
QByteArray givenAnswersLine(const AnalysisExam& exam);
// The whole statistics file: per position its number and pbi1, p1, pbi2, p2, pbi3, p3, pbi4, p4, pbi5, pbi5, p5
// joined by ":" (the fifth choice's R twice: the outside program reads twelve fields), then a line of one CR.
QByteArray statisticsText(const AnalysisExam& exam);

// Where the files go; nullopt: that file is not kept.
struct AnalysisPaths {
    std::optional<QString> keyFile;
    std::optional<QString> responseFile;
    std::optional<QString> statisticsFile;
};

// Writes the three files of one exam: appends to the answer-key and given-answers files, replaces the statistics
// file. Each file is replaced atomically, so a line is written whole or not at all. A path that is blank (a single
// space left by an earlier version's clear command) or cannot be written is reported; the message names every
// file that could not be written, and the others are written all the same.
Status writeAnalysisFiles(const AnalysisPaths& paths, const AnalysisExam& exam);

}  // namespace velloq
