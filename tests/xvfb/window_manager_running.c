/* Exit status 0 when a window manager runs on the display (it holds the root window's
 * substructure redirection, so asking for it fails), 1 when none does. One look, no waiting.
 *   window_manager_running */
#include <stdlib.h>
#include <xcb/xcb.h>

int main(void) {
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c))
        return 2;
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask));
    int running = error != NULL;
    free(error);
    xcb_disconnect(c);
    return running ? 0 : 1;
}
