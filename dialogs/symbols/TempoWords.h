#pragma once

#include <QStringList>

class QComboBox;

// The fifty tempo words offered for a tempo mark, in the order the lists show them. They are musicians'
// terms and stay as they are in every language.
namespace TempoWords {

const QStringList& Words();
// Appends the fifty words to the box, with its signals blocked.
void AppendTo(QComboBox* pBox);

} // namespace TempoWords
