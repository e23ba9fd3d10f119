#pragma once

#include <QByteArrayView>

namespace velloq::rtf {

// The control words the reader acts on.
enum class Word {
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    Uc,
    U,
    // destinations
    FontTable,
    ColorTable,
    Pict,
    Object,
    Result,
    ShapePicture,
    NonShapePicture,
    FieldInstruction,
    FieldResult,
    Upr,
    Ud,
    Skip,
    // fonts
    F,
    FontCharset,
    CodePage,
    // characters
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Super,
    Sub,
    NoSuperSub,
    Up,
    Down,
    FontSize,
    Foreground,
    Background,
    Hidden,
    // paragraphs
    Pard,
    AlignLeft,
    AlignCentre,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    PageBreakBefore,
    // special characters and breaks
    Par,
    Section,
    PageBreak,
    Line,
    Tab,
    Cell,
    Row,
    Character,
};

struct Keyword {
    Word word;
    char16_t character = 0;  // for Word::Character: the character it stands for
};

// The reader's meaning of a control word, or nullptr for a word it passes over.
const Keyword* lookupKeyword(QByteArrayView word);

}  // namespace velloq::rtf
