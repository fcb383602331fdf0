#pragma once

// The Archive or Import tab's five boxes as plain values. The commands tick boxes themselves, so
// the window writes the settled choice back.
struct ArchiveChoice {
    bool details = false;
    bool findings = false;
    bool notes = false;
    bool attachments = false;
    bool all = false;

    // All ticks the four; any kind of record brings the task row with it.
    void Settle() {
        if (all) {
            attachments = details = findings = notes = true;
        } else if (attachments || findings || notes) {
            details = true;
        }
    }
};
