#pragma once

#include <QColor>

#include <atomic>
#include <vector>

namespace quorvik::app {

/// The colour sequences of the result views. Each has its own turn, shared by every view of the program, so that
/// a colour handed out once is not handed out again until the sequence has come round.
class GraphTool
{
public:
    /// Where the material-flow sequence stands; a chart sets it back to 0 before it colours its lines.
    static inline std::atomic<int> MaterialFlowCustomColorIndex = 0;

    /// Seven strong colours for flow lines and asset lines.
    static const std::vector<QColor>& GetMaterialFlowCustomColors();
    static QColor GetMaterialFlowCustomColor(int index);
    static QColor GetNextMaterialFlowCustomColor();

    /// Twenty-six half-transparent colours for the parts of the playback.
    static const std::vector<QColor>& GetCustomColors();
    static QColor GetCustomColor(int index);
    static QColor GetNextCustomColor();

private:
    static inline std::atomic<int> CustomColorIndex = 0;
};

} // namespace quorvik::app
