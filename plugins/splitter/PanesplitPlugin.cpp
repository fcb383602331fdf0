// Entry point of the Panesplit plug-in library; its members register here.
extern "C" __attribute__((visibility("default"))) void Panesplit_Entry() {}
