// Entry point of the Cryptel plug-in library; its members register here.
extern "C" __attribute__((visibility("default"))) void Cryptel_Entry() {}
