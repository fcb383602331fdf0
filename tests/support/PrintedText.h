#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The text of a PDF file as poppler reads it back: each piece of text with the size in points it is
// printed at, in the order of the pages.
namespace PrintedText {
struct Piece {
    QString text;
    int points = 0; // rounded to whole points, as poppler gives them
    int page = 0;
    QString font; // the PDF's name of the font, "NimbusRoman-Regular"
};
// Empty when the file cannot be read (or poppler's pdftohtml is missing): never an empty page.
std::optional<QList<Piece>> Read(const QString& pdf);
// The lines of the file's text as poppler's pdftotext gives them, trimmed, without the empty ones
// and page breaks. Empty when the file cannot be read.
QStringList Lines(const QString& pdf);
// The file's text in the order it was written, as pdftotext -raw gives it (columns a tab lined up
// are not read as a table). Empty when the file cannot be read.
QString Raw(const QString& pdf);
// Where read differs from expected, line by line, as a person reads it (at most five lines); empty
// when they are equal.
QString Differences(const QStringList& read, const QStringList& expected);
// The smallest size of the pieces, 0 for none.
int Smallest(const QList<Piece>& pieces);
} // namespace PrintedText
