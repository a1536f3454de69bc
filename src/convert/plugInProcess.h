// Runs the two steps of a conversion tool's batch as one separate process:
//   TOOL temp1.mid temp2.mid >output.tmp
//   copy 1.tmp 0.tmp
// in the run's working folder, one after the other. The program goes on at once
// and learns that the batch has finished from "0.tmp".
//
// The batch is a forked child of the program, not a shell: the tool is
// started by its full path with the two fixed exchange names as its only
// arguments. Batch and tool are killed by the system when the process that
// started them ends (PR_SET_PDEATHSIG), so an interrupted program leaves no
// tool running.
#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace convert {

// The executable `name` in the first of `folders` that holds it, else on
// the search path (PATH) when `searchPath` is set; empty when none has it.
QString findTool(const QString& name, const QStringList& folders, bool searchPath);

class BatchProcess {
public:
    BatchProcess() = default;
    BatchProcess(const BatchProcess&) = delete;
    BatchProcess& operator=(const BatchProcess&) = delete;
    // A batch still running is stopped.
    ~BatchProcess();

    // Starts the batch in `folder` with the tool at `toolPath`. Returns an
    // empty text, or why it could not be started.
    QString start(const QString& toolPath, const QString& folder);
    // False once the batch has ended (collects it without waiting).
    bool running();
    // Waits for a batch whose marker has appeared (it ends right after).
    void finish();
    // Ends the batch and the tool it started.
    void stop();

private:
    pid_t m_pid = -1;
};

} // namespace convert
