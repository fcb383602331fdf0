// Registration of GenerateGUID with the host.
#include "framework/plugin/PluginServices.h"
#include "plugins/guid/GuidText.h"

namespace {

ardvels_plugin::PluginServices services;

ArdvelsString* GenerateGUID(uint8_t formated) {
    const QByteArray text = GuidText(formated != 0);
    return services.BuildString(text.constData(), int32_t(text.size()));
}

ArdvelsMethodRecord generateGUID = {reinterpret_cast<ArdvelsFunction>(&GenerateGUID), nullptr,
                                    "GenerateGUID(Formated as Boolean) as String"};

} // namespace

extern "C" ARDVELS_PLUGIN_EXPORT void ArdvelsPluginEntry(ArdvelsHostResolver resolver) {
    services.Start(resolver);
    services.AnnounceInterfaceVersion(5);
    // Unlock is taken as well, though the function never needs it.
    services.Service<ArdvelsFunction>(ARDVELS_SERVICE_BUILD_STRING);
    services.Service<ArdvelsFunction>(ARDVELS_SERVICE_UNLOCK_STRING);
    services.RegisterFunction(&generateGUID);
}
