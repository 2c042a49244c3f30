#pragma once
// The accessibility objects of the list and its item components: the generic one of a widget,
// as Qt makes it, only found at once. Qt 6.4 makes and keeps one for every widget that shows,
// whether or not an assistive technology listens; its own look-up tries the class names of
// every kind of widget it knows, which for thousands of items costs more than the rest of
// showing them.
namespace TrellinAccessibility {

// Registers the look-up with Qt, once; later calls do nothing.
void install();

} // namespace TrellinAccessibility
