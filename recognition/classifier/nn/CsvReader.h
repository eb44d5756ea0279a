#pragma once

#include <QString>
#include <armadillo>

namespace nn {

// Reads a dataset of comma-separated numbers into a matrix with one column per line. Cells may have leading
// blanks; "inf" and "nan" in any letter case and with a sign are numbers; an empty cell is 0; a line shorter
// than the longest is filled with zeros; the data end at the first empty line. False, with the reason in
// error, for a file that cannot be opened or a cell that is no number; the matrix is then left empty.
bool ReadCsvColumns(const QString& path, arma::mat& matrix, QString& error);
bool ParseCsvColumns(const QByteArray& text, arma::mat& matrix, QString& error);

} // namespace nn
