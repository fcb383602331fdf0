#pragma once
#include "app/store/Ardvel.h"

#include <QString>
#include <vector>

// Builds large projects in the working database (DatabaseMethods::DB) for benchmarks: a task tree
// three levels deep whose work papers each carry eight styled texts, stored as the program stores
// them (name and texts enciphered under the project's field key).
namespace ProjectGenerator {

// A styled text of a few runs (bold, coloured, plain) in the stored XML form, about `bytes` long.
QString StyledTextXml(int seed, int bytes);

// The work papers of a project of `tasks` tasks: 1, 1.1, 1.1.1 ... with nine children per task
// on the first two levels. The texts are plain, as a loaded project holds them.
std::vector<Ardvel> MakeProject(const QString& projectID, int tasks, int textBytes);

// Adds the project's Projects row and its work papers in one transaction; false on any failure.
bool WriteProject(const QString& projectID, int tasks, int textBytes = 1024);

// The size of the stored XML of a realistic text: 1 KB to 2 KB, spread over the seeds.
int RealisticTextBytes(int seed);

// The project every whole-project benchmark works on, written as the program stores it in one
// transaction: per task eight styled texts of RealisticTextBytes, one note; a finding on every
// fifth task and a 50 KB attachment on every twentieth. False on any failure.
bool WriteRealisticProject(const QString& projectID, int tasks);

} // namespace ProjectGenerator
