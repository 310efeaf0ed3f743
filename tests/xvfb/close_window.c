/* Asks the viewable top-level window whose title holds TEXT to close, as a window manager would
 * (WM_DELETE_WINDOW, sent to the window's client with an empty event mask). Exit status 0 when
 * such a window was there and the server has delivered the request, 1 when there was none.
 * One look, no waiting: the caller decides when to ask again.
 *   close_window TEXT */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>

static xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

static int title_holds(xcb_connection_t* c, xcb_window_t w, xcb_atom_t utf8, const char* text) {
    xcb_atom_t names[2] = {atom(c, "_NET_WM_NAME"), XCB_ATOM_WM_NAME};
    for (int i = 0; i < 2; ++i) {
        xcb_get_property_reply_t* p = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, names[i], i == 0 ? utf8 : XCB_ATOM_STRING, 0, 1024), NULL);
        int found = 0;
        if (p) {
            int n = xcb_get_property_value_length(p);
            char* title = strndup((const char*)xcb_get_property_value(p), (size_t)n);
            found = title && strstr(title, text) != NULL;
            free(title);
            free(p);
        }
        if (found)
            return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s TEXT\n", argv[0]);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "no X display\n");
        return 2;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    xcb_atom_t protocols = atom(c, "WM_PROTOCOLS");
    xcb_atom_t del = atom(c, "WM_DELETE_WINDOW");
    int asked = 0;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), NULL);
    xcb_window_t* children = tree ? xcb_query_tree_children(tree) : NULL;
    for (int i = 0; tree && !asked && i < xcb_query_tree_children_length(tree); ++i) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), NULL);
        int viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        if (viewable && title_holds(c, children[i], utf8, argv[1])) {
            xcb_client_message_event_t e = {0};
            e.response_type = XCB_CLIENT_MESSAGE;
            e.format = 32;
            e.window = children[i];
            e.type = protocols;
            e.data.data32[0] = del;
            e.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(c, 0, children[i], XCB_EVENT_MASK_NO_EVENT, (const char*)&e);
            // A request still unread when the connection closes may be dropped by the server
            // with the connection: a round trip makes sure the request has been carried out.
            free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
            asked = 1;
        }
    }
    free(tree);
    xcb_disconnect(c);
    return asked ? 0 : 1;
}
