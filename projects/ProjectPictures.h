#pragma once

// Makes the pictures of the chooser, the about box and the wizard available (":/pictures/...").
// The windows call it before they load one; calling it again does nothing.
void InitProjectPictures();
