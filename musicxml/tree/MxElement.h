#pragma once

#include "musicxml/tree/MxElementKinds.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

// One element of a MusicXML document: its kind, its text (trimmed), its attributes and its children in
// document order. Nodes stay small: the name is the kind's, attributes are a short list of pairs.
class MxElement
{
public:
    explicit MxElement(unsigned short kind) : m_nKind(kind) {}

    unsigned short GetKind() const { return m_nKind; }
    const QString& GetText() const { return m_text; }
    // The text as a number the way C reads one: the leading number, 0 when there is none.
    long GetTextLong() const;
    int GetTextInt() const;
    double GetTextFloat() const;

    // An attribute's text, empty when absent.
    QString GetAttribute(const char* name) const;
    bool HasAttribute(const char* name) const;
    long GetAttributeLong(const char* name, long def) const;
    int GetAttributeInt(const char* name, int def) const;

    const std::vector<std::unique_ptr<MxElement>>& GetChildren() const { return m_children; }
    // The first direct child of a kind, null when there is none.
    const MxElement* GetChild(int kind) const;
    // The first element of a kind anywhere below this one, depth first; null when there is none.
    const MxElement* Find(int kind) const;
    // The text or number of the first element of a kind below this one, with a default when there is none.
    QString FindText(int kind, const QString& def = QString()) const;
    int FindInt(int kind, int def) const;
    bool HasChild(int kind) const { return GetChild(kind) != nullptr; }
    // The attributes in the order they were added.
    const std::vector<std::pair<QString, QString>>& GetAttributes() const { return m_attributes; }

    void SetText(QString text) { m_text = std::move(text); }
    void AddAttribute(QString name, QString value);
    MxElement* AddChild(std::unique_ptr<MxElement> child);
    // A new child of a kind, with a text when one is given.
    MxElement* AddChild(int kind, QString text = QString());
    // Takes away the children of a kind that hold nothing: no text, no attributes and no children.
    void RemoveEmptyChildren(int kind);
    // Moves the children into the order of their ranks; children of equal rank keep their order.
    void StableSortChildren(int (*rankOf)(int parentKind, int childKind));

private:
    unsigned short m_nKind;
    QString m_text;
    std::vector<std::pair<QString, QString>> m_attributes;
    std::vector<std::unique_ptr<MxElement>> m_children;
};

// Leading-number conversions as C does them: "12abc" is 12, "abc" 0, "-3.5e1x" -35.
long MxLeadingLong(const QString& text);
double MxLeadingFloat(const QString& text);

// What a visitor of the tree sees: the start of an element on entering it, its end on leaving it. Kinds the
// visitor does not care for pass silently.
class MxVisitor
{
public:
    virtual ~MxVisitor() = default;
    virtual void Enter(const MxElement& element) { (void)element; }
    virtual void Leave(const MxElement& element) { (void)element; }
};

// Walks an element and everything below it depth first in document order.
void MxBrowse(const MxElement& root, MxVisitor& visitor);
