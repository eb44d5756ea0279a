#pragma once

// Pieces the sample-page tests share: a bar-line glyph put together from outlines, and a rendered page's
// truth written as the corpus stores it and read back as the labeller reads it.

#include "tools/modeldata/BitmapLabeller.h"
#include "tools/modeldata/SamplePageComposer.h"
#include "tools/modeldata/SamplePageRenderer.h"

#include <QFile>
#include <QRectF>
#include <QVector>
#include <gtest/gtest.h>

// A bar-line glyph labelled `label`, filled from its outlines (page pixels) as one shape, its thinnest
// stroke three pixels wide.
inline SampleElement BarLineElement(const QString& label, const QVector<QRectF>& outlines)
{
    SampleElement element;
    element.label = label;
    element.cls = QStringLiteral("BarLine");
    element.path.setFillRule(Qt::WindingFill);
    for (const QRectF& outline : outlines)
        element.path.addRect(outline);
    element.dThinnest = 3;
    return element;
}

// Writes the rendered page's truth to the file at path and reads its labelled boxes back into *pBoxes.
inline void ReadBackTruth(const RenderedPage& rendered, const QString& path, QVector<LabelledBox>* pBoxes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rendered.truth.ToJson());
    file.close();
    QString error;
    ASSERT_TRUE(ReadLabelledBoxes(path, pBoxes, &error)) << error.toStdString();
}
