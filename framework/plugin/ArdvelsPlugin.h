/* The C interface between the Ardvels host and its plug-in libraries.
 *
 * A library exports one function, ARDVELS_PLUGIN_ENTRY_NAME, which the host calls once with its
 * service resolver. The library announces its interface version, asks for the host version and the
 * services it needs, and registers its classes, controls and global functions as records kept in
 * its own static data. Record fields are pointer-sized words; the host writes the fields marked
 * "host word" when it registers a record.
 *
 * Only host strings (ArdvelsString) and host objects (ArdvelsObject) cross the boundary. */
#ifndef ARDVELS_PLUGIN_H
#define ARDVELS_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Any function entry; callers cast it to the member's or service's own type. */
typedef void (*ArdvelsFunction)(void);

/* A host object: opaque to libraries. Instance data lies at the object's address plus the
 * record's host word (dataOffset). */
typedef struct ArdvelsObject ArdvelsObject;

/* A host string. A null reference stands for the empty string. The buffer holds a length byte
 * (the length, capped at 255), the bytes and a terminating zero; the length word is the truth. */
typedef struct ArdvelsString {
    int32_t refCount;
    unsigned char* buffer;
    int32_t bufferSize;
    int32_t length;
    uint32_t encoding;
} ArdvelsString;

#define ARDVELS_ENCODING_NONE 0u
#define ARDVELS_ENCODING_UTF8 0x08000100u
#define ARDVELS_ENCODING_UTF16 256u

static inline const char* ArdvelsStringBytes(const ArdvelsString* s) {
    return (s && s->buffer) ? (const char*)(s->buffer + 1) : "";
}
static inline int32_t ArdvelsStringLength(const ArdvelsString* s) {
    return s ? s->length : 0;
}

/* The resolver: a service entry by name, or null when the host has no such service. */
typedef ArdvelsFunction (*ArdvelsHostResolver)(const char* serviceName);
typedef void (*ArdvelsPluginEntryFunction)(ArdvelsHostResolver resolver);

#define ARDVELS_PLUGIN_ENTRY_NAME "ArdvelsPluginEntry"

#if defined(_WIN32)
#define ARDVELS_PLUGIN_EXPORT __declspec(dllexport)
#else
#define ARDVELS_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

/* ---- Records ----
 * Members take the object first (global functions do not), then their declared parameters, and
 * return as declared: Integer int32_t, Boolean uint8_t (0 false), Double double, Color uint32_t,
 * String ArdvelsString* (new, its one reference the caller's), Object ArdvelsObject* (with a
 * reference for the caller). String and object arguments stay the caller's. */

typedef struct ArdvelsMethodRecord {
    ArdvelsFunction function;
    ArdvelsFunction secondFunction; /* none in this system */
    const char* declaration;        /* "DayName(dayNumber as Integer) as String" */
} ArdvelsMethodRecord;

#define ARDVELS_PROPERTY_STORED 0
#define ARDVELS_PROPERTY_STORED_LABELLED 1
#define ARDVELS_PROPERTY_ACCESSORS 2

/* The getter or setter word of a property that lacks it: -1, never a function. A stored property
 * has neither, and the host reads and writes its field itself. */
#define ARDVELS_NO_ACCESSOR ((ArdvelsFunction)(intptr_t)-1)

typedef struct ArdvelsPropertyRecord {
    const char* group; /* "Behavior", "Docking", "Appearance", or none */
    const char* name;
    const char* type;       /* "Integer" or "Boolean" */
    intptr_t flags;         /* ARDVELS_PROPERTY_... */
    ArdvelsFunction getter; /* (object, parameter) -> value, or ARDVELS_NO_ACCESSOR */
    ArdvelsFunction setter; /* (object, parameter, value), or ARDVELS_NO_ACCESSOR */
    intptr_t fieldOffset;   /* when both are ARDVELS_NO_ACCESSOR: byte position of the field */
    intptr_t parameter;
    intptr_t labelCount;
    const char* const* labels; /* label i names the value i */
} ArdvelsPropertyRecord;

typedef struct ArdvelsEventRecord {
    const char* declaration;
    intptr_t hostWord; /* host word: handed back when the library asks for the event's handler */
} ArdvelsEventRecord;

typedef struct ArdvelsClassRecord {
    intptr_t recordVersion;
    const char* name;
    const char* parentName;
    intptr_t dataSize;
    intptr_t dataOffset;         /* host word */
    ArdvelsFunction constructor; /* (object), runs before any declared constructor */
    ArdvelsFunction destructor;  /* (object) */
    ArdvelsPropertyRecord* properties;
    intptr_t propertyCount;
    ArdvelsMethodRecord* methods;
    intptr_t methodCount;
    ArdvelsEventRecord* events;
    intptr_t eventCount;
    intptr_t reserved14;
    intptr_t reserved15;
    const char* interfaces; /* "IEncryptionAlgorithm", or none */
    intptr_t reserved[4];
} ArdvelsClassRecord;

/* How the host drives a control; unused entries stay none. */
typedef struct ArdvelsControlCallbacks {
    void (*constructor)(ArdvelsObject* control);
    void (*destructor)(ArdvelsObject* control);
    void (*redraw)(ArdvelsObject* control, ArdvelsObject* graphics);
    uint8_t (*mouseDown)(ArdvelsObject* control, int32_t x, int32_t y, int32_t modifiers);
    void (*mouseDrag)(ArdvelsObject* control, int32_t x, int32_t y);
    void (*mouseUp)(ArdvelsObject* control, int32_t x, int32_t y);
    ArdvelsFunction unused7[3];
    void (*open)(ArdvelsObject* control);
    void (*close)(ArdvelsObject* control);
    ArdvelsFunction unused12;
    void (*drawInto)(ArdvelsObject* control, ArdvelsObject* graphics);
    ArdvelsFunction unused14[5];
    void (*mouseMove)(ArdvelsObject* control, int32_t x, int32_t y);
    ArdvelsFunction unused20[6];
} ArdvelsControlCallbacks;

typedef struct ArdvelsControlRecord {
    intptr_t recordVersion;
    const char* name;
    intptr_t dataSize;
    intptr_t flags;
    intptr_t iconPicture;
    intptr_t pressedIconPicture;
    intptr_t defaultWidth;
    intptr_t defaultHeight;
    ArdvelsPropertyRecord* properties;
    intptr_t propertyCount;
    ArdvelsMethodRecord* methods;
    intptr_t methodCount;
    ArdvelsEventRecord* events;
    intptr_t eventCount;
    ArdvelsControlCallbacks* callbacks;
    intptr_t dataOffset; /* host word */
    intptr_t reserved17;
    intptr_t reserved18;
    const char* interfaces; /* "IIterator" */
    intptr_t reserved[4];
} ArdvelsControlRecord;

/* ---- Host services, by name; the comment gives each entry's type ---- */

/* void (int32_t version) */
#define ARDVELS_SERVICE_ANNOUNCE_VERSION "AnnounceInterfaceVersion"
/* double (void) */
#define ARDVELS_SERVICE_HOST_VERSION "HostVersion"
/* uint8_t (void): running in a built application, not in design tools */
#define ARDVELS_SERVICE_IS_BUILT_APPLICATION "IsBuiltApplication"
/* void (ArdvelsClassRecord*) */
#define ARDVELS_SERVICE_REGISTER_CLASS "RegisterClass"
/* void (ArdvelsControlRecord*) */
#define ARDVELS_SERVICE_REGISTER_CONTROL "RegisterControl"
/* void (ArdvelsMethodRecord*) */
#define ARDVELS_SERVICE_REGISTER_FUNCTION "RegisterGlobalFunction"
/* ArdvelsString* (const char* bytes, int32_t count): new string, owned by the caller */
#define ARDVELS_SERVICE_BUILD_STRING "BuildString"
/* void (ArdvelsString*, uint32_t encoding) */
#define ARDVELS_SERVICE_SET_STRING_ENCODING "SetStringEncoding"
/* void (ArdvelsString*) */
#define ARDVELS_SERVICE_LOCK_STRING "LockString"
#define ARDVELS_SERVICE_UNLOCK_STRING "UnlockString"
/* void (ArdvelsObject*) */
#define ARDVELS_SERVICE_LOCK_OBJECT "LockObject"
#define ARDVELS_SERVICE_UNLOCK_OBJECT "UnlockObject"
/* ArdvelsFunction (const char* className, const char* declaration): a host or library function */
#define ARDVELS_SERVICE_LOAD_GLOBAL_FUNCTION "LoadGlobalFunction"
/* ArdvelsFunction (ArdvelsObject*, intptr_t eventHostWord): the handler the object's user set, or none */
#define ARDVELS_SERVICE_EVENT_HANDLER "EventHandler"

/* Native handles. A control's or window's handle is the QObject (a QWidget) that stands for it;
 * a graphics object's handle is the QPainter it draws with. */
/* void* (ArdvelsObject* control) */
#define ARDVELS_SERVICE_CONTROL_HANDLE "ControlHandle"
/* void (ArdvelsObject* control, void* widget): the widget that draws the control and takes its
 * mouse events; a control's constructor hands it over, and the host places it in the window */
#define ARDVELS_SERVICE_SET_CONTROL_HANDLE "SetControlHandle"
/* ArdvelsObject* (void* qobject): a new object standing for a control or window, with a reference
 * for the caller; none for a null handle */
#define ARDVELS_SERVICE_OBJECT_FOR_HANDLE "ObjectForHandle"
/* void* (ArdvelsObject* graphics) */
#define ARDVELS_SERVICE_GRAPHICS_CONTEXT "GraphicsContext"
/* ArdvelsObject* (void* painter): a new graphics object, with a reference for the caller */
#define ARDVELS_SERVICE_GRAPHICS_FOR_CONTEXT "GraphicsForContext"

#ifdef __cplusplus
}
#endif

#endif
