// Anchor for the embedded resources; the resource objects are attached by qt_add_resources.
namespace veskal_resources_anchor {
int unused = 0;
}
