#pragma once
// The cursor of one layout pass over the printout: the page wanted, the page being laid out
// and the distance from the top of the printable area to the next baseline.
#include <QtGlobal>

class PrintMetrics {
public:
    // For drawing the page with this 0-based index.
    explicit PrintMetrics(int pageIndex) : _requestedPage(pageIndex + 1) {}
    // For drawing every page in one pass.
    static PrintMetrics everyPage() {
        PrintMetrics metrics(-1);
        metrics._everyPage = true;
        return metrics;
    }

    // Whether what is laid out now is drawn.
    bool outputPage() const { return _everyPage || _currentPage == _requestedPage; }
    void newPage() {
        _verticalOffset = 0.0f;
        ++_currentPage;
    }
    void incVerticalOffset(float amount) { _verticalOffset += amount; }
    float getVerticalOffset() const { return _verticalOffset; }
    // 1-based.
    qint32 getCurrentPage() const { return _currentPage; }

private:
    qint32 _requestedPage;
    qint32 _currentPage = 1;
    float _verticalOffset = 0.0f;
    bool _everyPage = false;
};
