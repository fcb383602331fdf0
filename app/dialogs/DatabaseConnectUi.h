#pragma once

// The window side of connecting the working database.
namespace DatabaseConnectUi {

// Connects the data store's password prompt to the wEncryptDBAV window. The program installs it
// once at start-up, before the first connection.
void InstallPasswordPrompt();

// Asks, when another copy of the program holds the database being opened, whether to open it
// read-only or quit. Installed once at start-up with the password prompt.
void InstallHeldFileQuestion();

// DatabaseMethods::DBConnect, showing the message dialog when no database file is set.
bool DBConnect();

} // namespace DatabaseConnectUi
