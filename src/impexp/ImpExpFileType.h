#pragma once
// A format as one entry of a file chooser's type list: its description, and which files it
// lists (folders, so the user can move about, and files with the format's extension in any
// letter case).
#include <QString>

class ImpExp;
class QFileInfo;

class ImpExpFileType {
public:
    explicit ImpExpFileType(ImpExp& impexp) : _impexp(&impexp) {}

    QString getDescription() const;
    bool accept(const QFileInfo& file) const;
    ImpExp& getImpExpInstance() const { return *_impexp; }

private:
    ImpExp* _impexp;
};
