#pragma once
// What the fuzz targets share: a headless application, the plug-in libraries bound as the program
// binds them, a scratch folder, and a working database that holds the same bytes at the start of
// every input.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// A QApplication on the offscreen platform, made once; widgets work on it.
void StartApplication(int* argc, char*** argv);

// Loads the four plug-in libraries from the application's folder and binds the member table.
void LoadPlugins();

// A folder that lives as long as the process, in memory when the machine has /dev/shm.
QString ScratchFolder();
QString ScratchPath(const QString& name);

QByteArray Bytes(const uint8_t* data, size_t size);
bool WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// A target's set-up writes its seeds with the program's own writer; fuzz/make-seeds.sh asks for them
// by ARDVELS_FUZZ_SEED_OUT, which names the folder they are written to, each under its name.
void OfferSeed(const QString& name, const QByteArray& bytes);

// Tells what a reader answered, when ARDVELS_FUZZ_VERBOSE is set (to follow one input by hand).
void Note(const QString& what);

// Reports a broken promise of a reader and stops, so that the fuzzer keeps the input.
[[noreturn]] void Fail(const char* what, const QString& detail = QString());

// The working database "ArdvelsDB.rsd" in the scratch folder (the application's folder for the
// store), made once by the caller's set-up and kept in memory as bytes. Its connection stays open
// from one input to the next while the file holds those bytes, as the program keeps it open from one
// merge or import to the next: connecting reads the whole schema, which costs more than most inputs.
class WorkingDatabase {
public:
    // Makes it, runs fill on it while connected in DatabaseMethods::DB, then keeps its bytes.
    template <class Fill> void Make(Fill fill) {
        create();
        fill();
        keep();
    }
    // Keeps the bytes of from as changed by change, run while connected in DatabaseMethods::DB.
    template <class Change> void Derive(const WorkingDatabase& from, Change change) {
        m_bytes = from.m_bytes;
        m_connected = false;
        Restore();
        change();
        keep();
    }
    // Connects DatabaseMethods::DB to the kept bytes, writing them back first when an input has
    // changed them.
    void Restore();
    // Drops what is not committed, as closing would; true when the file holds the kept bytes. A
    // changed file is closed, for Restore to put back.
    bool EndUnchanged();

private:
    void create();
    void keep();
    QByteArray m_bytes;
    bool m_connected = false;
};

} // namespace fuzz
