/*
 * Turns comma-separated text into a matrix, transposing on the way so that a text line becomes a
 * matrix column. The file form reads the bytes and hands them to the text form, which gathers the
 * rows first and sizes the matrix once the longest is known. Both empty the matrix at the start
 * and fill it only after the last cell has parsed, so a failure leaves it empty.
 */
#include "recognition/classifier/nn/CsvReader.h"

#include <QFile>
#include <QList>
#include <cmath>
#include <limits>

namespace nn {

namespace {

// Strips blanks on both sides, then tries the empty cell and the words before the general
// conversion.
bool ParseCell(QByteArray cell, double& value)
{
    while (!cell.isEmpty() && (cell.front() == ' ' || cell.front() == '\t'))
        cell.remove(0, 1);
    while (!cell.isEmpty() && (cell.back() == ' ' || cell.back() == '\t' || cell.back() == '\r'))
        cell.chop(1);
    if (cell.isEmpty()) {
        value = 0.0;
        return true;
    }
    QByteArray word = cell.toLower();
    double sign = 1.0;
    if (word.startsWith('+') || word.startsWith('-')) {
        sign = word.startsWith('-') ? -1.0 : 1.0;
        word.remove(0, 1);
    }
    if (word == "inf" || word == "infinity") {
        value = sign * std::numeric_limits<double>::infinity();
        return true;
    }
    if (word == "nan") {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    bool ok = false;
    value = cell.toDouble(&ok);
    return ok;
}

} // namespace

bool ParseCsvColumns(const QByteArray& text, arma::mat& matrix, QString& error)
{
    matrix.reset();
    QList<QList<double>> rows;
    int longest = 0;
    int row = 0;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // The split after a final newline yields an empty piece, which ends here too. A line of
        // commas is not blank: ",," gives three zeros.
        if (line.trimmed().isEmpty())
            break;
        QList<double> values;
        int column = 0;
        for (const QByteArray& cell : line.split(',')) {
            double value = 0.0;
            if (!ParseCell(cell, value)) {
                // Row and column in the message count from 0.
                error = QStringLiteral("Failed to convert token %1, at row %2, column %3 of matrix!")
                            .arg(QString::fromUtf8(cell.left(64)))
                            .arg(row)
                            .arg(column);
                return false;
            }
            values.append(value);
            ++column;
        }
        longest = std::max(longest, static_cast<int>(values.size()));
        rows.append(values);
        ++row;
    }
    // Starting from zeros pads short lines: "1,2" followed by "3" gives the columns (1, 2) and (3,
    // 0).
    matrix.zeros(static_cast<arma::uword>(longest), static_cast<arma::uword>(rows.size()));
    for (int j = 0; j < rows.size(); ++j)
        for (int i = 0; i < rows[j].size(); ++i)
            matrix(static_cast<arma::uword>(i), static_cast<arma::uword>(j)) = rows[j][i];
    return true;
}

bool ReadCsvColumns(const QString& path, arma::mat& matrix, QString& error)
{
    matrix.reset();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open file '%1'.").arg(path);
        return false;
    }
    return ParseCsvColumns(file.readAll(), matrix, error);
}

} // namespace nn
