#pragma once

// Makes the user manager, the assignment window and the password change known to the main
// window's Users menu and to the tools palette. Called once at start-up.
void RegisterUserWindows();
