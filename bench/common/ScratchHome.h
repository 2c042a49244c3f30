#pragma once
// A home of the program's own for as long as it lives, so the per-user directory and the data
// files the benchmarks write are scratch.
#include <QTemporaryDir>
#include <QtGlobal>

class ScratchHome {
public:
    ScratchHome() { qputenv("HOME", _dir.path().toUtf8()); }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

private:
    QTemporaryDir _dir;
};
