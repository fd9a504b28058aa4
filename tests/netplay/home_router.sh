#!/bin/sh
# A network series between two homes' worth of network namespaces: "lan" holds the server
# behind "router", whose miniupnpd (Debian's UPnP gateway, NAT by nftables) forwards what
# the server asks for; "wan" stands for the internet and holds the client. The server's
# forwarding of TCP 7741 must appear in the router, the client must reach the server by
# the router's outside address and play a game, and the forwarding must be gone after it.
# Usage: home_router.sh <router_player binary>   (from the game's data directory)
# Exits 77 (skipped) with the reason when the machine cannot make network namespaces.
set -u
player=$1
skip() { echo "SKIPPED: $*"; exit 77; }

if [ -z "${OBRIX_HOME_ROUTER:-}" ]; then
    [ "$(id -u)" -eq 0 ] || skip "network namespaces need root"
    for tool in unshare ip nft miniupnpd; do
        command -v "$tool" >/dev/null 2>&1 ||
            PATH="$PATH:/usr/sbin:/sbin" command -v "$tool" >/dev/null 2>&1 ||
            skip "$tool is missing (scripts/setup.sh installs it)"
    done
    unshare -m -n --propagation private true 2>/dev/null ||
        skip "this machine does not allow network and mount namespaces"
    # Everything below runs in namespaces of its own: /run (where ip keeps the named
    # namespaces and miniupnpd its files) is private to them, and nothing leaves them.
    OBRIX_HOME_ROUTER=1 PATH="$PATH:/usr/sbin:/sbin" exec unshare -m -n --propagation private \
        sh -c 'mount -t tmpfs obrix-run /run && exec sh "$@"' sh "$0" "$@"
fi

work=$(mktemp -d) || { echo "FAIL: no temporary folder"; exit 1; }
pids=
cleanup() {
    for p in $pids; do kill -KILL "$p" 2>/dev/null; done
    wait 2>/dev/null
    if [ -n "${OBRIX_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    for f in "$work"/*.log; do echo "--- $f"; tail -n 30 "$f"; done
    exit 1
}
# Waits up to `tenths` tenths of a second for a command to succeed. within <tenths> <command...>
within() {
    n=$1; shift
    i=0
    until "$@"; do
        i=$((i + 1)); [ $i -gt "$n" ] && return 1
        sleep 0.1
    done
}

# The addresses exist only between these namespaces; no route leads out of them.
# miniupnpd forwards only for a router whose outside address is a public one, so the
# simulated internet uses one.
lan_net=192.168.77 wan_net=192.0.3
router_outside=$wan_net.1 client_address=$wan_net.2 server_address=$lan_net.2
for ns in lan router wan; do
    ip netns add $ns && ip -n $ns link set lo up || fail "namespace $ns"
done
ip link add lan0 netns lan type veth peer name inside netns router || fail "LAN cable"
ip link add wan0 netns wan type veth peer name outside netns router || fail "WAN cable"
ip -n lan addr add $server_address/24 dev lan0 && ip -n lan link set lan0 up &&
ip -n lan route add default via $lan_net.1 &&
ip -n router addr add $lan_net.1/24 dev inside && ip -n router link set inside up &&
ip -n router addr add $router_outside/24 dev outside && ip -n router link set outside up &&
ip -n wan addr add $client_address/24 dev wan0 && ip -n wan link set wan0 up ||
    fail "addresses"
ip netns exec router sysctl -qw net.ipv4.ip_forward=1 || fail "forwarding"
# The router's NAT: the home network leaves by its outside address; what miniupnpd
# forwards lands in its own chains.
ip netns exec router nft -f - <<NFT || fail "nftables"
table inet router {
    chain forward { type filter hook forward priority 0; policy accept; jump MINIUPNPD; }
    chain MINIUPNPD { }
    chain prerouting {
        type nat hook prerouting priority -100; policy accept;
        jump PREROUTING_MINIUPNPD
    }
    chain postrouting {
        type nat hook postrouting priority 100; policy accept;
        oifname "outside" masquerade
        jump POSTROUTING_MINIUPNPD
    }
    chain PREROUTING_MINIUPNPD { }
    chain POSTROUTING_MINIUPNPD { }
}
NFT
cat >"$work/miniupnpd.conf" <<CONF
ext_ifname=outside
listening_ip=inside
http_port=0
enable_natpmp=no
enable_upnp=yes
secure_mode=yes
uuid=3a1bd0a4-21d5-4a7c-9c8f-0bd1cbd5b1e3
upnp_table_name=router
upnp_nat_table_name=router
upnp_forward_chain=MINIUPNPD
upnp_nat_chain=PREROUTING_MINIUPNPD
upnp_nat_postrouting_chain=POSTROUTING_MINIUPNPD
lease_file=$work/leases
allow 1024-65535 $lan_net.0/24 1024-65535
deny 0-65535 0.0.0.0/0 0-65535
CONF
ip netns exec router miniupnpd -d -f "$work/miniupnpd.conf" -P "$work/miniupnpd.pid" \
    >"$work/router.log" 2>&1 &
pids="$pids $!"
within 100 grep -q "HTTP listening on port" "$work/router.log" || fail "miniupnpd did not start"

forwards() { ip netns exec router nft list chain inet router PREROUTING_MINIUPNPD; }
forwarded() { forwards | grep -q "dport 7741"; }

ip netns exec lan "$player" server >"$work/server.log" 2>&1 &
server=$!; pids="$pids $server"
within 100 forwarded || fail "the router does not forward port 7741"
within 100 grep -q "The router forwards port 7741 to this machine." "$work/server.log" ||
    fail "the server's screen does not say the router forwards the port"
grep -qF "$router_outside  (from the internet)" "$work/server.log" ||
    fail "the server's screen does not show the router's outside address"
grep -qF "$server_address  (on this network)" "$work/server.log" ||
    fail "the server's screen does not show its home network's address"
forwards | grep -q "$server_address" ||
    fail "the forwarding does not lead to the server"

ip netns exec wan "$player" client "$router_outside" >"$work/client.log" 2>&1 &
client=$!; pids="$pids $client"
# wait_for <pid>: its exit status in `status`, within 90 s.
wait_for() {
    within 900 sh -c "! kill -0 $1 2>/dev/null" || fail "process $1 did not end"
    wait "$1"; status=$?
}
wait_for "$client"; client_status=$status
wait_for "$server"; server_status=$status
[ "$client_status" -eq 2 ] && [ "$server_status" -eq 2 ] ||
    fail "exit statuses $server_status (server) and $client_status (client), not the level 2"
grep -q "results 1 and 0, levels 2 and 2" "$work/server.log" || fail "the server's results"
grep -q "results 0 and 1, levels 2 and 2" "$work/client.log" || fail "the client's results"
grep -q "connection from" "$work/server.log" || fail "the server took no caller"
forwarded && fail "the forwarding outlived the series"
grep -q "the router forwards the port no more" "$work/server.log" ||
    fail "the server did not say the forwarding ended"
echo "home router passed: a game through the router's forwarding, none left behind"
