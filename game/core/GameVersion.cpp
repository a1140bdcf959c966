// The version string shown on the title screen and sent to the server's version check.
namespace zorvo
{
const char* GameVersionString()
{
    return "1.0.0";
}
} // namespace zorvo
