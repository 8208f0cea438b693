#include "CNetProgress.h"

void CNetProgress::StartFile(int index, int count, const std::string& localPath, long long total) {
    m_path = localPath;
    m_state.fileIndex = index;
    m_state.fileCount = count;
    m_state.localPath = m_path.c_str();
    // How far a file has come is told by the lines that can tell it.
    m_state.bytesDone = -1;
    m_state.bytesTotal = total;
    Report(true);
}

void CNetProgress::Bytes(long long done, long long total) {
    // The first count of a file and its last one are always told, whatever the interval.
    const bool first = m_state.bytesDone < 0;
    m_state.bytesDone = done;
    if (total >= 0)
        m_state.bytesTotal = total;
    Report(first || (m_state.bytesTotal >= 0 && done >= m_state.bytesTotal));
}

bool CNetProgress::Stop() {
    Report(false);
    return m_stopped;
}

void CNetProgress::Report(bool force) {
    if (!m_callback || m_stopped)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - m_last < kInterval)
        return;
    m_last = now;
    if (m_callback(&m_state, m_context) != 0)
        m_stopped = true;
}
