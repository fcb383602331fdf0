// Entry point of the Regionkit plug-in library; its members register here.
extern "C" __attribute__((visibility("default"))) void Regionkit_Entry() {}
