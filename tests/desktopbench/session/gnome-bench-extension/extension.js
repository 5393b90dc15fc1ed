// The desktop tests' helper inside GNOME Shell: unsafe mode lets their screenshots and
// questions through the shell's D-Bus interfaces (org.gnome.Shell.Screenshot, Eval).
class BenchExtension {
    enable() {
        global.context.unsafe_mode = true;
    }

    disable() {
        global.context.unsafe_mode = false;
    }
}

function init() {
    return new BenchExtension();
}
