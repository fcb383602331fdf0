#pragma once

// The window side of connecting the working database.
namespace DatabaseConnectUi {

// Connects the data store's password prompt to the wEncryptDBAV window. The program installs it
// once at start-up, before the first connection.
void InstallPasswordPrompt();

// DatabaseMethods::DBConnect, showing the message dialog when no database file is set.
bool DBConnect();

} // namespace DatabaseConnectUi
