// Entry point of the Uidmint plug-in library; its members register here.
extern "C" __attribute__((visibility("default"))) void Uidmint_Entry() {}
