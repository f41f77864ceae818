# A fake org.bluez on a private D-Bus bus for the BlueZ adapter's tests: one
# powered adapter and one fitness-machine trainer whose control point answers
# every command with success. Prints "ready" once it owns its name, then serves
# until the bus goes away. Usage: fake_bluez.py BUS-ADDRESS
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

import dbusmock
from dbusmock import mockobject

DEVICE = 'org.bluez.Device1'
SERVICE = 'org.bluez.GattService1'
CHARACTERISTIC = 'org.bluez.GattCharacteristic1'
OBJECT_MANAGER = 'org.freedesktop.DBus.ObjectManager'
TRAINER = '/org/bluez/hci0/dev_AA_BB_CC_DD_EE_01'


def full(short):
    return '0000%s-0000-1000-8000-00805f9b34fb' % short.lower()


def connect(device):
    device.UpdateProperties(DEVICE, {'Connected': dbus.Boolean(True), 'ServicesResolved': dbus.Boolean(True)})


def disconnect(device):
    device.UpdateProperties(DEVICE, {'Connected': dbus.Boolean(False), 'ServicesResolved': dbus.Boolean(False)})


def write_value(characteristic, value, options):
    # A control point command: reply with an indication of success.
    if characteristic.props[CHARACTERISTIC]['UUID'] == full('2AD9') and len(value) > 0:
        answer = dbus.Array([dbus.Byte(0x80), dbus.Byte(value[0]), dbus.Byte(0x01)], signature='y')
        characteristic.UpdateProperties(CHARACTERISTIC, {'Value': answer})


def read_value(characteristic, options):
    return characteristic.props[CHARACTERISTIC]['Value']


def add(main, path, interface, properties, methods):
    main.AddObject(path, interface, properties, methods)
    main.EmitSignal(OBJECT_MANAGER, 'InterfacesAdded', 'oa{sa{sv}}',
                    [dbus.ObjectPath(path), {interface: properties}])


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(sys.argv[1])
    name = dbus.service.BusName('org.bluez', bus, allow_replacement=True, replace_existing=True, do_not_queue=True)
    root = mockobject.DBusMockObject(name, '/', OBJECT_MANAGER, {}, None, True)
    mockobject.objects['/'] = root
    root.AddTemplate('bluez5', dbus.Dictionary({}, signature='sv'))
    root.AddAdapter('hci0', 'computer')

    add(root, TRAINER, DEVICE, {
        'Address': dbus.String('AA:BB:CC:DD:EE:01'),
        'Name': dbus.String('KICKR'),
        'Alias': dbus.String('KICKR'),
        'UUIDs': dbus.Array([full('1826'), full('1818')], signature='s'),
        'RSSI': dbus.Int16(-52),
        'Connected': dbus.Boolean(False),
        'ServicesResolved': dbus.Boolean(False),
        'ManufacturerData': dbus.Dictionary({dbus.UInt16(0x0121): dbus.Array([dbus.Byte(1)], signature='y')},
                                            signature='qv'),
        'Adapter': dbus.ObjectPath('/org/bluez/hci0'),
    }, [('Connect', '', '', connect), ('Disconnect', '', '', disconnect)])

    service = TRAINER + '/service0010'
    add(root, service, SERVICE, {'UUID': dbus.String(full('1826')), 'Device': dbus.ObjectPath(TRAINER),
                                 'Primary': dbus.Boolean(True)}, [])
    for handle, short, flags, value in [('0011', '2AD2', ['notify'], []),
                                        ('0014', '2AD9', ['write', 'indicate'], []),
                                        ('0017', '2AD8', ['read'], [0x00, 0x00, 0xD0, 0x07])]:
        add(root, service + '/char' + handle, CHARACTERISTIC, {
            'UUID': dbus.String(full(short)),
            'Service': dbus.ObjectPath(service),
            'Flags': dbus.Array(flags, signature='s'),
            'Value': dbus.Array([dbus.Byte(b) for b in value], signature='y'),
        }, [('StartNotify', '', '', ''), ('StopNotify', '', '', ''),
            ('WriteValue', 'aya{sv}', '', write_value), ('ReadValue', 'a{sv}', 'ay', read_value)])

    print('ready', flush=True)
    loop = GLib.MainLoop()
    bus.add_signal_receiver(lambda: loop.quit(), signal_name='Disconnected',
                            path='/org/freedesktop/DBus/Local', dbus_interface='org.freedesktop.DBus.Local')
    loop.run()


main()
