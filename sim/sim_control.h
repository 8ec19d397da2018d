/* Control interface of the programmer simulator (libvnt561sim.so).
 *
 * The simulator exports the libusb-0.1 functions and behaves like a VNT-561
 * programmer on a USB bus. These two functions let tests and integrators set
 * it up at run time; every key can also come from the environment, read at
 * load time and by vnt561sim_reset():
 *   VNT561_SIM_PROGRAMMERS, VNT561_SIM_CHIP, VNT561_SIM_FAULTS, VNT561_SIM_STATE, VNT561_SIM_TRACE,
 *   VNT561_SIM_VERSION, VNT561_SIM_TIMING, VNT561_SIM_PLUGGED,
 *   VNT561_SIM_STORAGE, VNT561_APP_DIR.
 * sim/README.md describes the values.
 */
#ifndef VNT561_SIM_CONTROL_H
#define VNT561_SIM_CONTROL_H

#ifdef __cplusplus
extern "C" {
#endif

/* Forgets everything (open handles stay valid but see a fresh programmer)
 * and re-reads the VNT561_SIM_* environment. Returns 0, or non-zero when an
 * environment value is invalid (that value is then ignored). */
int vnt561sim_reset(void);

/* Sets one key for every programmer: "programmers", "chip", "faults",
 * "state", "trace", "version", "timing", "plugged", "storage", "app-dir".
 * Returns 0 when accepted, non-zero for an unknown key or a value that does
 * not parse (the previous setting stays). */
int vnt561sim_configure(const char* key, const char* value);

/* The same for the one programmer in USB port `port_path` ("1-1.2");
 * non-zero also when no programmer sits there. */
int vnt561sim_configure_programmer(const char* port_path, const char* key, const char* value);

/* The folder of the simulated sysfs tree (<root>/bus/usb/devices/...), in
 * which a host looks up a device's port path from its bus and device
 * numbers. */
const char* vnt561sim_sysfs_root(void);

/* Number of device handles opened with usb_open and not yet closed. */
int vnt561sim_open_handles(void);

/* Chip and bus time the timing model accounted for since the last reset:
 * the least time a host can take for the same transfers (0 with the
 * default zero-latency timing). */
double vnt561sim_model_seconds(void);

#ifdef __cplusplus
}
#endif

#endif
