#pragma once

#include "score/core/CScObject.h"

// A free cubic curve symbol (kind "BEZI"): four points relative to its position and a line width, placed in
// a bar. The least form that the slur command needs for the systems a long slur passes through; moving and
// reshaping it by hand come with the other graphic symbols.
//
// Stream form: 50 line width (byte), 52 + 2i and 53 + 2i x and y of point i (int16), each when not zero,
// then the base tags.
class CScBezierMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropLineWidth = 50,
        kPropFirstPoint = 52,
    };
    static constexpr int kPointCount = 4;

    Q_INVOKABLE explicit CScBezierMsg(CScObject* superObject = nullptr);

    unsigned char GetLineWidth() const { return m_nLineWidth; }
    CMPoint GetPoint(int index) const;
    // Recorded, each only when it changes.
    void SetLineWidth(unsigned char width);
    void SetPoint(int index, CMPoint point);

    void Draw(CMDC* dc, CScScore* score) override;
    CMRect GetBoundRect() override;
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    unsigned char m_nLineWidth = 0;
    short m_points[kPointCount][2] = {};
};
